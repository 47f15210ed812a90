/*
 * Sends error messages to one process-wide hook, loaded once per report so that a concurrent
 * removal cannot null it between test and call.
 */
#include <atomic>

#include "regex/regex.h"

namespace tarvox {

namespace {
std::atomic<RegexReportHook> report_hook{nullptr};
}

void regex_report(const char* message) {
  if (RegexReportHook hook = report_hook.load()) hook(message);
}

RegexReportHook regex_set_report_hook(RegexReportHook hook) { return report_hook.exchange(hook); }

}  // namespace tarvox
