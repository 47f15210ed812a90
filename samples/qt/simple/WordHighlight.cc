#include "samples/qt/simple/WordHighlight.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "textinput/engine_text.h"

namespace sayrel::dialog {

namespace {

// How often the highlight follows the sound: a word lasts some 200 ms or more.
constexpr int kTickMilliseconds = 20;

}  // namespace

WordHighlight::WordHighlight(QPlainTextEdit* edit) : QObject(edit), edit_(edit) {
  timer_.setInterval(kTickMilliseconds);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  // Positions of an edited text are no longer its words'.
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] { Stop(); });
}

void WordHighlight::Start(const std::string& engine_text,
                          const std::vector<sayrel::facades::WordPosition>& positions,
                          int32_t rate) {
  Stop();
  // The edit box's words, as the engine's were cut: runs of characters between blanks. The
  // text-input layer may turn one word into several ("£5" into "5 pounds"); where a word's
  // reading in context differs from its reading alone, the engine's words are laid over the
  // edit box's in proportion.
  std::vector<Span> words;
  QString text = edit_->toPlainText();
  for (int at = 0; at < text.size();) {
    while (at < text.size() && text[at].isSpace()) ++at;
    int start = at;
    while (at < text.size() && !text[at].isSpace()) ++at;
    if (at > start) words.push_back({start, at - start});
  }
  size_t engine_words = sayrel::facades::words_of(engine_text).size();
  if (words.empty() || positions.size() != engine_words) return;
  spans_.clear();
  {
    std::lock_guard<std::mutex> lock(guard_);
    lines_.clear();
  }
  // Each of the edit box's words stands for the engine's words it reads as alone.
  for (const Span& word : words) {
    std::string alone = textinput::to_engine_text(text.mid(word.start, word.length).toStdString());
    size_t count = std::max<size_t>(1, sayrel::facades::words_of(alone).size());
    spans_.insert(spans_.end(), count, word);
  }
  if (spans_.size() != positions.size()) {
    spans_.clear();
    for (size_t k = 0; k < positions.size(); ++k) {
      spans_.push_back(words[k * words.size() / positions.size()]);
    }
  }
  rate_ = rate > 0 ? rate : 16000;
  {
    std::lock_guard<std::mutex> lock(guard_);
    for (const auto& position : positions) lines_.push_back(position.line);
    starts_.assign(positions.size(), -1);
    sounding_ = false;
  }
  active_ = true;
  timer_.start();
}

void WordHighlight::SoundBegan() {
  std::lock_guard<std::mutex> lock(guard_);
  began_ = std::chrono::steady_clock::now();
  sounding_ = true;
}

void WordHighlight::LineReached(void* context, int32_t line, int64_t sample) {
  auto* self = static_cast<WordHighlight*>(context);
  std::lock_guard<std::mutex> lock(self->guard_);
  for (size_t k = 0; k < self->lines_.size() && k < self->starts_.size(); ++k) {
    if (self->lines_[k] == line && self->starts_[k] < 0) self->starts_[k] = sample;
  }
}

void WordHighlight::Stop() {
  timer_.stop();
  active_ = false;
  Show(-1);
}

void WordHighlight::Tick() {
  int64_t sample = -1;
  {
    std::lock_guard<std::mutex> lock(guard_);
    if (!sounding_) return;
    auto elapsed = std::chrono::steady_clock::now() - began_;
    sample = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * rate_ /
             1000000;
  }
  ShowAt(sample);
}

void WordHighlight::ShowAt(int64_t sample) {
  if (!active_) return;
  int word = -1;
  {
    std::lock_guard<std::mutex> lock(guard_);
    for (size_t k = 0; k < starts_.size(); ++k) {
      if (starts_[k] >= 0 && starts_[k] <= sample) word = static_cast<int>(k);
    }
  }
  Show(word);
}

void WordHighlight::Show(int word) {
  if (word == shown_) return;
  shown_ = word;
  QList<QTextEdit::ExtraSelection> selections;
  if (word >= 0 && static_cast<size_t>(word) < spans_.size()) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(edit_->document());
    selection.cursor.setPosition(spans_[word].start);
    selection.cursor.setPosition(spans_[word].start + spans_[word].length, QTextCursor::KeepAnchor);
    selection.format.setBackground(edit_->palette().highlight());
    selection.format.setForeground(edit_->palette().highlightedText());
    selections.append(selection);
  }
  edit_->setExtraSelections(selections);
}

QString WordHighlight::Highlighted() const {
  QList<QTextEdit::ExtraSelection> selections = edit_->extraSelections();
  return selections.isEmpty() ? QString() : selections.front().cursor.selectedText();
}

}  // namespace sayrel::dialog
