#pragma once

// Translates a framed upper-case word chunk by the letter-to-sound rules and speaks the outputs through say.
void apply_letter_rules(const char* chunk);
