#include "textinput/user_lexicon.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "dictionary/cmudict_line.h"
#include "dictionary/conversion_error.h"
#include "dictionary/entry_conversion.h"
#include "phonetizer/config.h"
#include "platform/user_config.h"
#include "textinput/engine_text.h"

namespace sayrel::textinput {

using dictionary::ConversionError;
using dictionary::convert_entry;
using dictionary::SourceEntry;

namespace {

// The engine gets the text through the text-input layer, so the headword
// goes through it too: "Zürich" is looked up as "Zurich".
std::string engine_headword(const std::string& written, std::string* problem) {
  std::string headword = to_engine_text(written);
  // The conversion can leave nothing, or more than one word: by the transliteration rules "£5"
  // becomes "5 pounds", whose space gets the entry refused.
  if (headword.empty() || headword.find_first_of(" \t") != std::string::npos)
    *problem = "\"" + written + "\" is not a word the engine reads";
  return headword;
}

// The entry's pronunciation in the dictionary's form; "" with `problem` set
// for a malformed line.
std::string pronunciation_of(const SourceEntry& entry, const tarvox::Config* config,
                             std::string* problem) {
  if (entry.phones.empty()) {
    *problem = "no pronunciation for \"" + entry.headword + "\"";
    return "";
  }
  // A conversion error becomes this line's problem text, so the lines after it are still read.
  try {
    return convert_entry(entry, config);
  } catch (const ConversionError& error) {
    *problem = error.what();
    return "";
  }
}

// Holds the engine configuration that every conversion needs, set up once per file and freed with
// the reader. Copying is disabled because two copies would free the same configuration.
class LexiconReader {
 public:
  LexiconReader(const std::string& path, tarvox::Lexicon* lexicon,
                std::vector<std::string>* problems)
      : path_(path), lexicon_(lexicon), problems_(problems) {
    tarvox::config_init(&config_);
  }
  ~LexiconReader() { tarvox::config_free(&config_); }
  LexiconReader(const LexiconReader&) = delete;
  LexiconReader& operator=(const LexiconReader&) = delete;

  void read_line(const std::string& line, int number) {
    // Without a "#", find gives npos and substr keeps the whole line. A blank or comment-only line
    // has no first field and is passed over without a problem.
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string written;
    if (!(fields >> written)) return;
    std::string problem;
    SourceEntry entry;
    entry.headword = engine_headword(written, &problem);
    for (std::string phone; fields >> phone;) entry.phones.push_back(phone);
    // A refused headword skips the conversion, so a line reports one problem at most.
    std::string pronunciation = problem.empty() ? pronunciation_of(entry, &config_, &problem) : "";
    if (!problem.empty()) {
      problems_->push_back(path_ + ":" + std::to_string(number) + ": " + problem);
      return;
    }
    lexicon_->pronunciations[entry.headword] = pronunciation;
  }

 private:
  // A reference, not a copy: the caller's path must outlive the reader.
  const std::string& path_;
  tarvox::Lexicon* lexicon_;
  std::vector<std::string>* problems_;
  tarvox::Config config_;
};

}  // namespace

std::string default_lexicon_path() { return platform::user_config_file("lexicon.txt"); }

LexiconRead read_user_lexicon(const std::string& path, tarvox::Lexicon* lexicon,
                              std::vector<std::string>* problems) {
  std::ifstream file(path);
  if (!file) {
    // A missing file is told by the result alone, because only the caller knows whether that is an
    // error.
    if (errno == ENOENT || errno == ENOTDIR) return LexiconRead::kMissing;
    problems->push_back("cannot read " + path + ": " + std::strerror(errno));
    return LexiconRead::kUnreadable;
  }
  LexiconReader reader(path, lexicon, problems);
  int number = 0;
  // Blank and comment lines are counted too, so the numbers in the problems match the file's own.
  for (std::string line; std::getline(file, line);) reader.read_line(line, ++number);
  // getline stops alike at the end of the file and on a read error; bad() tells them apart.
  // Entries read before the error stay in the lexicon.
  if (file.bad()) {
    problems->push_back("cannot read " + path + ": " + std::strerror(errno));
    return LexiconRead::kUnreadable;
  }
  return LexiconRead::kRead;
}

bool read_lexicon_at_start_up(const std::string& path, const char* program,
                              tarvox::Lexicon* lexicon, std::ostream& messages) {
  std::string file = path.empty() ? default_lexicon_path() : path;
  if (file.empty()) return true;
  std::vector<std::string> problems;
  LexiconRead read = read_user_lexicon(file, lexicon, &problems);
  if (read == LexiconRead::kMissing && !path.empty())
    problems.push_back("cannot read " + file + ": " + std::strerror(ENOENT));
  for (const std::string& problem : problems) messages << program << ": " << problem << "\n";
  // With the default lexicon even an unreadable file only prints its problem and start-up goes on.
  // Malformed lines do not make the result false either.
  return path.empty() || read == LexiconRead::kRead;
}

}  // namespace sayrel::textinput
