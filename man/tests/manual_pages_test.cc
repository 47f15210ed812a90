// The manual pages and the programs' --help must name the same options, so that an
// option added to one is not missing from the other.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Reads in blocks until fread returns 0. Only standard output is captured and the exit status is
// dropped, so a command that can't be run gives an empty string, as a failed popen does.
std::string output_of(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  pclose(pipe);
  return output;
}

// A file that can't be opened gives an empty string, which the test then sees as a page without
// options.
std::string contents_of(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Option lines of --help start with two blanks and a dash; the names stand before the
// description, which is set off by two or more blanks.
std::set<std::string> options_in_help(const std::string& help) {
  std::set<std::string> options;
  std::istringstream lines(help);
  // The lazy group ends at the first double blank or at the line's end: "  -o FILE       write to
  // FILE" leaves "-o FILE". Deeper indented continuation lines fail, because the third character
  // must be the dash.
  const std::regex option_line("^  (-[^ ].*?)(  |$).*");
  // A name must open the text or follow a blank or comma, so a dash inside a placeholder starts
  // none. Group 2 leaves that separator out.
  const std::regex name("(^|[ ,])(--?[a-zA-Z][-a-zA-Z0-9]*)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch head;
    if (!std::regex_match(line, head, option_line)) continue;
    std::string names = head[1];
    for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it)
      options.insert((*it)[2]);
  }
  return options;
}

// In the page's OPTIONS section each option's line starts with its bold name.
std::set<std::string> options_in_page(const std::string& page) {
  std::set<std::string> options;
  std::istringstream lines(page);
  const std::regex name("\\*(--?[a-zA-Z][-a-zA-Z0-9]*)\\*");
  bool in_options = false;
  for (std::string line; std::getline(lines, line);) {
    // Every "# " heading switches the flag on or off; a "## " subheading leaves it alone.
    if (line.rfind("# ", 0) == 0) in_options = line == "# OPTIONS";
    // Descriptions are indented, so the bold options they mention are passed over here.
    if (!in_options || line.rfind("*-", 0) != 0) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it)
      options.insert((*it)[1]);
  }
  return options;
}

std::string listed(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += " " + name;
  return text;
}

// Works in one direction only, hence the test calls it twice with the sets swapped.
std::set<std::string> missing_from(const std::set<std::string>& whole,
                                   const std::set<std::string>& part) {
  std::set<std::string> missing;
  for (const std::string& name : whole)
    if (!part.count(name)) missing.insert(name);
  return missing;
}

struct ManualPage {
  const char* program;
  const char* page;
};

// GoogleTest finds this by argument-dependent lookup and prints the program's name in place of the
// struct's raw bytes.
void PrintTo(const ManualPage& manual, std::ostream* out) { *out << manual.program; }

class ManualPages : public ::testing::TestWithParam<ManualPage> {};

TEST_P(ManualPages, NameTheOptionsThatHelpNames) {
  const ManualPage& manual = GetParam();
  std::set<std::string> help =
      options_in_help(output_of(std::string(SAYREL_BUILD_DIR) + "/bin/" + manual.program +
                                " --help"));
  std::set<std::string> page =
      options_in_page(contents_of(std::string(SAYREL_TEST_SOURCE_DIR) + "/../" + manual.page));
  // An empty help set would pass the first comparison without testing anything, so a program that
  // failed to run has to stop the test here.
  ASSERT_FALSE(help.empty()) << manual.program << " --help names no option";
  EXPECT_EQ(missing_from(help, page), std::set<std::string>())
      << "in " << manual.program << " --help but not in man/" << manual.page << ":"
      << listed(missing_from(help, page));
  EXPECT_EQ(missing_from(page, help), std::set<std::string>())
      << "in man/" << manual.page << " but not in " << manual.program << " --help:"
      << listed(missing_from(page, help));
}

// The last argument ends each test's name with the program, as in
// NameTheOptionsThatHelpNames/tarvox.
INSTANTIATE_TEST_SUITE_P(Programs, ManualPages,
                         ::testing::Values(ManualPage{"tarvox", "tarvox.1.scd"},
                                           ManualPage{"sayrel", "sayrel.1.scd"}),
                         [](const auto& info) { return std::string(info.param.program); });

// The samples hold decoys: "-q" in the usage line, "--wav" in a continuation line, "--quiet" and
// "--later" outside OPTIONS, and "--x" in an indented description.
TEST(ManualPageReading, TakesEveryNameOfAnOptionLineAndNothingElse) {
  EXPECT_EQ(options_in_help("usage: x [-q]\n"
                            "  -o FILE       write to FILE\n"
                            "  --help, -h    show this help\n"
                            "                with --wav the text goes to -o FILE\n"
                            "  --audio-format FORMAT\n"),
            (std::set<std::string>{"-o", "--help", "-h", "--audio-format"}));
  EXPECT_EQ(options_in_page("# SYNOPSIS\n*--quiet*\n# OPTIONS\n*-o* _FILE_\n\tWrite *--x*\n"
                            "*--help*, *-h*\n# EXIT STATUS\n*--later*\n"),
            (std::set<std::string>{"-o", "--help", "-h"}));
}

}  // namespace
