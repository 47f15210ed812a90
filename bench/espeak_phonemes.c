/* espeak-ng's phoneme-only path, the anchor of bench/compare's phoneme rows: reads a text
 * file, hands it to espeak_TextToPhonemes one paragraph (lines up to an empty one) at a
 * time and writes the phonemes, one clause a line, to standard output. No sound is made.
 *   espeak_phonemes FILE
 * bench/compare builds it with the C compiler against Debian's libespeak-ng-dev. */
#include <espeak-ng/speak_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char *read_whole(const char *path, size_t *size) {
  FILE *file = fopen(path, "rb");
  if (!file) return NULL;
  size_t capacity = 1 << 16, used = 0;
  char *text = malloc(capacity + 1);
  size_t got;
  while (text && (got = fread(text + used, 1, capacity - used, file)) > 0) {
    used += got;
    if (used == capacity) {
      capacity *= 2;
      char *grown = realloc(text, capacity + 1);
      if (!grown) free(text);
      text = grown;
    }
  }
  fclose(file);
  if (text) text[used] = '\0';
  *size = used;
  return text;
}

/* Where the paragraph starting at `start` ends: at its first empty line, or the text's end. */
static char *paragraph_end(char *start) {
  char *blank = strstr(start, "\n\n");
  return blank ? blank + 1 : start + strlen(start);
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: espeak_phonemes FILE\n");
    return 2;
  }
  size_t size;
  char *text = read_whole(argv[1], &size);
  if (!text) {
    perror(argv[1]);
    return 2;
  }
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, NULL, 0) < 0 ||
      espeak_SetVoiceByName("en") != EE_OK) {
    fprintf(stderr, "espeak_phonemes: espeak-ng cannot start\n");
    return 1;
  }
  for (char *start = text; *start;) {
    char *end = paragraph_end(start);
    char kept = *end;
    *end = '\0';
    const void *position = start;
    while (position) {
      /* 0: espeak-ng's own ASCII phoneme names, as -x prints them. */
      const char *phonemes = espeak_TextToPhonemes(&position, espeakCHARS_UTF8, 0);
      if (phonemes && *phonemes) printf("%s\n", phonemes);
    }
    *end = kept;
    start = end;
  }
  espeak_Terminate();
  free(text);
  return ferror(stdout) ? 1 : 0;
}
