// The rows of the reading layer's table, each beside its code: reading_numbers.cc,
// reading_words.cc and reading_signs.cc. reading_rules.cc puts them in their order.
#pragma once

#include "textinput/reading_rules.h"

namespace sayrel::textinput::reading {

extern const ReadingRule kBulletRule;
extern const ReadingRule kMailAddressRule;
extern const ReadingRule kWebAddressRule;
extern const ReadingRule kIsoDateRule;
extern const ReadingRule kSlashedDateRule;
extern const ReadingRule kTimeRule;
extern const ReadingRule kTelephoneNumberRule;
extern const ReadingRule kVersionRule;
extern const ReadingRule kMoneyRule;
extern const ReadingRule kUnitRule;
extern const ReadingRule kRangeRule;
extern const ReadingRule kNegativeNumberRule;
extern const ReadingRule kNumberRule;
extern const ReadingRule kDecimalWithoutWholeRule;
extern const ReadingRule kAbbreviationRule;
extern const ReadingRule kRomanNumeralRule;
extern const ReadingRule kAmpersandRule;
extern const ReadingRule kQuotationMarkRule;
extern const ReadingRule kSlashRule;
extern const ReadingRule kEqualsAndPlusRule;

}  // namespace sayrel::textinput::reading
