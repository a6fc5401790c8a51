// The scripted host: every poll advances the virtual clock and the script.
#include "hosts/headless_host.h"

#include <cstdio>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/screen_picture.h"

namespace quorvantix {

namespace {
// A mouse step that no mouse read picks up (a loop that only reads keys) is
// applied anyway after this many other polls, so a script cannot stall forever.
constexpr long kMouseStepPatience = 1000;
}  // namespace

// With the clock's start at noon, LocalTime gives the same answers in every run until a test sets
// another date or clock.
HeadlessHost::HeadlessHost() { SetDate(2000, 1, 1); }

HeadlessHost& HeadlessHost::Key(std::string key) {
  Step step;
  step.kind = StepKind::Key;
  step.key = std::move(key);
  steps_.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::Type(std::string_view text) {
  // One key per byte, so a character of several UTF-8 bytes becomes several keys.
  for (char c : text) Key(std::string(1, c));
  return *this;
}

// The braces build a string of exactly two characters; made from a C string, it would end at the
// leading 0.
HeadlessHost& HeadlessHost::ExtendedKey(char scanCode) { return Key(std::string{'\0', scanCode}); }

HeadlessHost& HeadlessHost::MoveMouse(int x, int y) {
  Step step;
  step.kind = StepKind::Move;
  step.x = x;
  step.y = y;
  steps_.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::PressLeft() {
  Step step;
  step.kind = StepKind::Press;
  steps_.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::ReleaseLeft() {
  Step step;
  step.kind = StepKind::Release;
  steps_.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::PressRight() {
  Step step;
  step.kind = StepKind::Press;
  step.button = Button::Right;
  steps_.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::ReleaseRight() {
  Step step;
  step.kind = StepKind::Release;
  step.button = Button::Right;
  steps_.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::Drag(int x1, int y1, int x2, int y2, int steps) {
  MoveMouse(x1, y1);
  PressLeft();
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing keeps the whole-number steps even and ends exactly on the
    // target: x from 10 to 20 in 4 steps gives 12, 15, 17, 20. With steps of 0 or less the loop is
    // skipped and the button is released at the start point.
    MoveMouse(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
  }
  return ReleaseLeft();
}

HeadlessHost& HeadlessHost::Click(int x, int y) { return MoveMouse(x, y).PressLeft().ReleaseLeft(); }

HeadlessHost& HeadlessHost::Wheel(int notches) {
  Step step;
  step.kind = StepKind::Wheel;
  step.y = notches;
  steps_.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::Wait(double seconds) {
  Step step;
  step.kind = StepKind::Wait;
  step.seconds = seconds;
  steps_.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::Drop(std::string name) {
  Step step;
  step.kind = StepKind::Drop;
  // The key field carries the file's name until Poll hands it to NoteDrop.
  step.key = std::move(name);
  steps_.push_back(step);
  return *this;
}

void HeadlessHost::ApplyMouseStep(const Step& step) {
  bool& button = step.button == Button::Left ? mouse_.left : mouse_.right;
  switch (step.kind) {
    case StepKind::Move:
      mouse_.x = step.x;
      mouse_.y = step.y;
      break;
    case StepKind::Press: button = true; break;
    case StepKind::Release: button = false; break;
    // Notches add up until ReadMouse takes them, because a wheel step can also be applied by a
    // poll that is not a mouse read.
    case StepKind::Wheel: pendingWheel_ += step.y; break;
    default: break;
  }
}

// Runs steps from the head of the script until one has to wait. Keys and drops pass at once, a
// Wait holds back everything behind it, and at most one mouse step is applied per poll. Keys
// behind that mouse step are still queued in the same poll. Throws ScriptEnded out of whichever
// call polled.
void HeadlessHost::Poll(PollKind kind) {
  ++polls_;
  now_ += kPollSeconds;
  bool mouseStepTaken = false;
  const std::size_t stepsBefore = steps_.size();
  while (!steps_.empty()) {
    Step& step = steps_.front();
    if (step.kind == StepKind::Key) {
      keys_.push_back(step.key);
      steps_.pop_front();
      continue;
    }
    if (step.kind == StepKind::Drop) {
      // The size is taken before F3's key is queued, so it counts the keys ahead of that key.
      NoteDrop(dropped_, step.key, keys_.size());
      keys_.push_back(std::string{'\0', kScanF3});
      steps_.pop_front();
      continue;
    }
    if (step.kind == StepKind::Wait) {
      // The wait is measured from the poll that first reaches the step, not from when the script
      // was built; a negative waitUntil marks one not yet started. Wait(0) passes in the same
      // poll.
      if (step.waitUntil < 0) step.waitUntil = now_ + step.seconds;
      if (now_ < step.waitUntil) break;
      steps_.pop_front();
      continue;
    }
    // A mouse step: one per mouse read.
    if (mouseStepTaken) break;
    // A mouse read goes straight through without counting. Other polls are held 999 times and the
    // 1000th applies the step, so a Click takes three mouse reads or up to 3000 other polls.
    if (kind != PollKind::Mouse && ++step.blockedPolls < kMouseStepPatience) break;
    ApplyMouseStep(step);
    steps_.pop_front();
    mouseStepTaken = true;
  }
  // Keys left in the buffer do not hold the run open: a program that no longer
  // reads the keyboard (a drag, the manual viewer) would otherwise never end.
  if (steps_.size() != stepsBefore) {
    idlePolls_ = 0;
  } else if (steps_.empty()) {
    // Only polls that find the script already used up count here: with the default of 2000, the
    // 2001st in a row throws.
    if (++idlePolls_ > settlePolls_) throw ScriptEnded{};
  } else {
    // A script held by a Wait or a mouse step is not finished, so the settle count starts afresh.
    idlePolls_ = 0;
  }
}

std::string HeadlessHost::ReadKey() {
  // Polling first lets a key step reached by this very call be returned by it.
  Poll(PollKind::Keyboard);
  if (keys_.empty()) return "";
  std::string key = keys_.front();
  keys_.pop_front();
  NoteKeyRead(dropped_);
  idlePolls_ = 0;  // the program reacts to the key: give it a whole settle period
  return key;
}

MouseReading HeadlessHost::ReadMouse() {
  Poll(PollKind::Mouse);
  MouseReading reading = mouse_;
  reading.wheelNotches = pendingWheel_;
  // Notches are reported once, while the position and buttons persist from read to read.
  pendingWheel_ = 0;
  return reading;
}

void HeadlessHost::StartTone(int frequencyHz, double durationSeconds) {
  tones_.push_back(Tone{frequencyHz, now_, durationSeconds});
  // A new tone replaces the old one's end: 2 s started at 0 and 0.5 s started at 1 fall silent at
  // 1.5. The log keeps the full durations.
  toneEnd_ = now_ + durationSeconds;
}

// Does not poll, so the clock stands still here; a loop waiting for silence must also call
// something that polls, such as Idle.
bool HeadlessHost::ToneSounding() { return now_ < toneEnd_; }

int HeadlessHost::AskYesNo(const std::string& prompt, const std::string& title) {
  ++messageBoxes_;
  lastPrompt_ = prompt;
  lastTitle_ = title;
  return messageBoxAnswer_;
}

void HeadlessHost::Idle() { Poll(PollKind::Other); }

const std::string* HeadlessHost::File(const std::string& name) const {
  const auto found = files_.find(name);
  return found == files_.end() ? nullptr : &found->second;
}

void HeadlessHost::SetDate(int year, int month, int day) {
  date_ = std::tm{};
  // std::tm counts years from 1900 and months from 0, so 1 January 2000 is stored as 100, 0, 1.
  date_.tm_year = year - 1900;
  date_.tm_mon = month - 1;
  date_.tm_mday = day;
}

FileResult HeadlessHost::SaveBytes(const std::string& name, std::string_view bytes, Replace replace) {
  if (!fileFailure_.empty()) return FileResult{FileStatus::Failed, fileFailure_};
  if (replace == Replace::No && files_.contains(name)) return FileResult{FileStatus::Exists, ""};
  files_[name] = std::string(bytes);
  return FileResult{};
}

bool HeadlessHost::SetClipboardText(const std::string& text) {
  if (clipboardFails_) return false;
  clipboard_ = text;
  return true;
}

FileResult HeadlessHost::CopyDesktopLink(std::string_view desktopText, std::size_t& linkLength) {
  if (clipboardFails_) return FileResult{FileStatus::Failed, "the clipboard cannot be written"};
  clipboard_ = std::string(kLinkStart) + std::string(desktopText);
  // The start is 9 characters, so a desktop of 100 bytes gives 109. On failure linkLength is left
  // as it was.
  linkLength = clipboard_.size();
  return FileResult{};
}

void HeadlessHost::KeepDesktop(std::string_view text, KeepMoment moment) {
  kept_.push_back(Kept{std::string(text), moment});
}

FileResult HeadlessHost::OpenKeptDesktop(std::string& name, std::string& bytes, std::size_t maxBytes) {
  name = kKeptDesktopName;
  bytes.clear();
  // A separate flag, because a kept desktop may be an empty text.
  if (!hasKept_) return FileResult{FileStatus::Failed, kNothingKept};
  if (keptAtStart_.size() > maxBytes) return FileResult{FileStatus::TooLarge, ""};
  bytes = keptAtStart_;
  return {};
}

FileResult HeadlessHost::OpenBytes(std::string& name, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  // The pick serves one open and is used up even when that open then fails.
  if (!pickedFile_.empty()) name = std::exchange(pickedFile_, {});
  if (!fileFailure_.empty()) return FileResult{FileStatus::Failed, fileFailure_};
  const std::string* file = File(name);
  if (file == nullptr) return FileResult{FileStatus::Failed, "no such file"};
  if (file->size() > maxBytes) return FileResult{FileStatus::TooLarge, ""};
  bytes = *file;
  return FileResult{};
}

std::tm HeadlessHost::LocalTime() {
  std::tm local = date_;
  const auto seconds = static_cast<long>(now_);
  // The hour wraps at 24 but the date stays. A clock of 45296.7 reads 12:34:56.
  local.tm_hour = static_cast<int>(seconds / 3600 % 24);
  local.tm_min = static_cast<int>(seconds / 60 % 60);
  local.tm_sec = static_cast<int>(seconds % 60);
  return local;
}

bool HeadlessHost::StreamOpen(int stream) const {
  return stream >= 0 && stream < kStreamCount && streams_[static_cast<std::size_t>(stream)].open;
}

FileResult HeadlessHost::BeginStream(int stream, const std::string& name) {
  if (stream < 0 || stream >= kStreamCount) return FileResult{FileStatus::Failed, "no such stream"};
  Stream& s = streams_[static_cast<std::size_t>(stream)];
  // Clears the slot first, so an unfinished stream's bytes are dropped even when this begin fails.
  s = Stream{};
  if (!fileFailure_.empty()) return FileResult{FileStatus::Failed, fileFailure_};
  if (files_.contains(name)) return FileResult{FileStatus::Exists, ""};
  s.open = true;
  s.name = name;
  return FileResult{};
}

FileResult HeadlessHost::AppendStream(int stream, std::string_view bytes) {
  if (!StreamOpen(stream)) return FileResult{FileStatus::Failed, "the file is not open"};
  Stream& s = streams_[static_cast<std::size_t>(stream)];
  // An append is taken whole or not at all, and a failure closes the stream and loses its bytes.
  // With room for 10, writing 6 leaves 4, and 5 more then fail.
  if (!fileFailure_.empty() || bytes.size() > streamRoom_) {
    s = Stream{};
    return FileResult{FileStatus::Failed, fileFailure_.empty() ? "the disk is full" : fileFailure_};
  }
  streamRoom_ -= bytes.size();
  s.bytes.append(bytes);
  return FileResult{};
}

FileResult HeadlessHost::EndStream(int stream, Keep keep) {
  // Ending a stream that a failed append has already closed counts as success.
  if (!StreamOpen(stream)) return FileResult{};
  Stream& s = streams_[static_cast<std::size_t>(stream)];
  // The file appears under its name only now, replacing one saved there meanwhile.
  if (keep == Keep::Yes) files_[s.name] = std::move(s.bytes);
  s = Stream{};
  return FileResult{};
}

FileResult HeadlessHost::SavePicture(const Screen& shown, std::string& name) {
  // Read once, so that attempts differ only in their number.
  const std::tm local = LocalTime();
  for (int attempt = 1;; ++attempt) {
    name = PictureName(local, attempt);
    const FileResult result = SaveBytes(name, EncodeScreenPicture(shown), Replace::No);
    // A set failure reason comes back as Failed, not Exists, which ends the loop.
    if (result.status != FileStatus::Exists) return result;
  }
}

void HeadlessHost::Sleep(double seconds) {
  // Fixed before the poll, so the poll's own millisecond counts as part of the sleep.
  const double end = now_ + (seconds > 0 ? seconds : 0.0);
  Poll(PollKind::Other);
  if (now_ < end) now_ = end;
  sleptSeconds_ += seconds > 0 ? seconds : 0.0;
}

void HeadlessHost::ShowFrame() {
  ++framesShown_;
  if (keepShownFrames_) lastShownFrame_.assign(screen.pixels.begin(), screen.pixels.end());
}

bool WriteScreenPng(const Screen& shown, const std::string& path, int width, int height) {
  const std::string bytes = EncodeScreenPng(shown, width, height);
  // Checked before opening, since "wb" would empty an existing file.
  if (bytes.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write, and buffered bytes can still fail at the close.
  return std::fclose(file) == 0 && written;
}

}  // namespace quorvantix
