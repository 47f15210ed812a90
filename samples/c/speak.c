/* Speaks a text into a WAV file: speak "Hello world." hello.wav
 * Build: cc speak.c $(pkg-config --cflags --libs sayrel) -o speak */
#include <sayrel/sayrel.h>
#include <stdio.h>

static void put(FILE *file, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) fputc((value >> (8 * i)) & 0xFF, file);
}

static void header(FILE *file, unsigned rate, unsigned data_bytes) {
  fputs("RIFF", file), put(file, 36 + data_bytes, 4), fputs("WAVEfmt ", file);
  put(file, 16, 4), put(file, 1, 2), put(file, 1, 2), put(file, rate, 4);
  put(file, rate * 2, 4), put(file, 2, 2), put(file, 16, 2);
  fputs("data", file), put(file, data_bytes, 4);
}

static int write_samples(void *file, const int16_t *samples, size_t count,
                         const sayrel_event *events, size_t event_count) {
  (void)events, (void)event_count;
  return fwrite(samples, sizeof *samples, count, file) != count;
}

int main(int argc, char **argv) {
  if (argc != 3) return fprintf(stderr, "usage: speak TEXT FILE.wav\n"), 2;
  FILE *file = fopen(argv[2], "wb");
  sayrel_handle *speech = sayrel_new();
  if (!file || !speech) return perror(argv[2]), 1;
  header(file, sayrel_sample_rate(speech), 0);
  sayrel_status status = sayrel_synthesize(speech, argv[1], 0, write_samples, file);
  long size = ftell(file);
  rewind(file);
  header(file, sayrel_sample_rate(speech), (unsigned)size - 44);
  if (fclose(file) != 0 || status != SAYREL_OK) /* no half-written file is left */
    return remove(argv[2]), fprintf(stderr, "speak: %s\n", sayrel_last_error(speech)), 1;
  sayrel_free(speech);
  return 0;
}
