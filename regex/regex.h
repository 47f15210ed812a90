// Pattern compiler and backtracking matcher for the context rules.
#pragma once

struct Regex;

// Null on any error (reported through regex_report).
Regex* regex_compile(const char* pattern);
// 1 when the pattern matches somewhere in the subject, 0 otherwise.
int regex_match(Regex* program, const char* subject);
void regex_free(Regex* program);
