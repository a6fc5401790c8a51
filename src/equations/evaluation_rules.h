// The rules the token walk, the constant folding and the compiled plan share: each
// operation of the language once, and what a token's value names. An operation
// either gives its value or says why there is none; what follows from that (a beep,
// an error, the walk taking over from the plan) is for the caller to decide.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "equations/language.h"
#include "equations/tokens.h"

namespace quorvantix {

// SIN refuses arguments (in radians) from 2^31 on.
inline constexpr float kSinArgumentLimit = 2147483648.0f;

inline constexpr float kBlankImage = 32.0f;  // DRAW after a true IFF
inline constexpr float kLowestTone = 37.0f;  // SOUND values from here sound a tone

// The variable slot a token's value names, or -1 when it names none.
inline int SlotOf(float value) {
  if (!(value >= 0.0f && value < static_cast<float>(kVariableSlots))) return -1;
  const int slot = static_cast<int>(value);
  return static_cast<float>(slot) == value ? slot : -1;
}

enum class OperationResult : std::uint8_t {
  Value,        // the result is written
  ZeroDivide,   // a division by zero: the walk beeps and keeps the dividend
  IllegalCall,  // a negative number to a fractional power, or SIN out of range
  Overflow,     // a result that single precision cannot hold
  NoOperation,  // the token kind is no arithmetic operator
};

inline bool Finite(float value) { return std::fabs(value) <= std::numeric_limits<float>::max(); }

// Writes value into result when single precision holds it.
inline OperationResult Checked(float value, float& result) {
  if (!Finite(value)) return OperationResult::Overflow;
  result = value;
  return OperationResult::Value;
}

inline OperationResult LessOf(float left, float right, float& result) {
  result = left < right ? 1.0f : 0.0f;
  return OperationResult::Value;
}

inline OperationResult GreaterOf(float left, float right, float& result) {
  result = left > right ? 1.0f : 0.0f;
  return OperationResult::Value;
}

inline OperationResult SumOf(float left, float right, float& result) { return Checked(left + right, result); }
inline OperationResult DifferenceOf(float left, float right, float& result) { return Checked(left - right, result); }
inline OperationResult ProductOf(float left, float right, float& result) { return Checked(left * right, result); }

inline OperationResult QuotientOf(float left, float right, float& result) {
  if (right == 0.0f) return OperationResult::ZeroDivide;
  return Checked(left / right, result);
}

inline OperationResult PowerOf(float left, float right, float& result) {
  if (left < 0.0f && std::trunc(right) != right) return OperationResult::IllegalCall;
  return Checked(std::pow(left, right), result);
}

// SIN of an argument already turned into radians.
inline OperationResult SineOf(float argument, float& result) {
  if (!(std::fabs(argument) < kSinArgumentLimit)) return OperationResult::IllegalCall;
  result = std::sin(argument);
  return OperationResult::Value;
}

// left (kind) right for the binary operators; a failed operation leaves result alone.
inline OperationResult BinaryOf(TokenKind kind, float left, float right, float& result) {
  switch (kind) {
    case TokenKind::Less: return LessOf(left, right, result);
    case TokenKind::Greater: return GreaterOf(left, right, result);
    case TokenKind::Add: return SumOf(left, right, result);
    case TokenKind::Subtract: return DifferenceOf(left, right, result);
    case TokenKind::Multiply: return ProductOf(left, right, result);
    case TokenKind::Divide: return QuotientOf(left, right, result);
    case TokenKind::Power: return PowerOf(left, right, result);
    default: return OperationResult::NoOperation;
  }
}

}  // namespace quorvantix
