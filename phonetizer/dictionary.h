// The pronunciation dictionary: three files loaded whole, looked up by headword.
#pragma once

struct Dictionary;

// Null when any file cannot be read.
Dictionary* dict_open(const char* index_path, const char* key_path, const char* pron_path);
void dict_close(Dictionary* dictionary);
// A view into the dictionary, valid until dict_close; null when not found.
const char* dict_lookup(const Dictionary* dictionary, const char* word);
const char* dict_lookup_prefix(const Dictionary* dictionary, const char* word);
