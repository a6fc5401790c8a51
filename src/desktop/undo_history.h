// The history of a desktop's states for undo and redo: each state is the desktop
// file's text, with a few words on the step that led to it. Plain data, no screen.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace quorvantix {

// States kept besides the present one; older ones are forgotten first.
inline constexpr std::size_t kUndoSteps = 100;

class UndoHistory {
 public:
  UndoHistory() = default;
  explicit UndoHistory(std::size_t steps) : steps_(steps) {}

  // Forgets every step: the text is the present state, with nothing to undo.
  void Start(std::string text);
  // A step led to this text. A text equal to the present is no step (false); any
  // other becomes the present, and the steps that could have been redone are gone.
  bool Record(std::string text, std::string what);
  // The present changed by something that is no step (the plot's closing line end):
  // the present takes the text, and undo and redo go on from it.
  void Amend(std::string text);

  // A state to restore and the step it takes back or makes again.
  struct Move {
    const std::string* text = nullptr;  // nullptr: nothing to undo or redo
    std::string what;
  };
  // Goes back one state: the text to restore and the step undone.
  Move Undo();
  // Goes forward again: the text to restore and the step redone.
  Move Redo();

  const std::string& Present() const { return states_[present_].text; }
  std::size_t UndoSteps() const { return present_; }
  std::size_t RedoSteps() const { return states_.size() - 1 - present_; }

 private:
  struct State {
    std::string text;
    std::string what;  // the step that led here; "" for the first state
  };
  std::size_t steps_ = kUndoSteps;
  std::deque<State> states_{State{}};
  std::size_t present_ = 0;
};

}  // namespace quorvantix
