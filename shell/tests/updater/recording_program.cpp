// Stands in for the installed program: writes the argument vector it was started with, one per line,
// into the file named by its second argument (whole or not at all), then ends.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string record = argv[1];
  const std::string partial = record + ".part";
  FILE* file = std::fopen(partial.c_str(), "w");
  if (!file) return 1;
  for (int i = 0; i < argc; ++i) std::fprintf(file, "%s\n", argv[i]);
  if (std::fclose(file) != 0) return 1;
  return std::rename(partial.c_str(), record.c_str()) == 0 ? 0 : 1;
}
