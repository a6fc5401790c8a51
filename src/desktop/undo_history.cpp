// The history as a row of states with the present among them: the states before it
// are undone in turn, the states after it redone.
#include "desktop/undo_history.h"

#include <utility>

namespace quorvantix {

void UndoHistory::Start(std::string text) {
  states_.assign(1, State{std::move(text), {}});
  present_ = 0;
}

bool UndoHistory::Record(std::string text, std::string what) {
  if (text == Present()) return false;
  states_.resize(present_ + 1);
  states_.push_back(State{std::move(text), std::move(what)});
  while (states_.size() > steps_ + 1) states_.pop_front();
  present_ = states_.size() - 1;
  return true;
}

void UndoHistory::Amend(std::string text) { states_[present_].text = std::move(text); }

UndoHistory::Move UndoHistory::Undo() {
  if (present_ == 0) return {};
  Move move{nullptr, states_[present_].what};
  --present_;
  move.text = &states_[present_].text;
  return move;
}

UndoHistory::Move UndoHistory::Redo() {
  if (present_ + 1 >= states_.size()) return {};
  ++present_;
  return Move{&states_[present_].text, states_[present_].what};
}

}  // namespace quorvantix
