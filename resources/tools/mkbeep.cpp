// Writes a short signal sound (16-bit PCM, mono) at build time:
// mkbeep <file> [frequency in Hz] [seconds]; 880 Hz for 0.18 s by default.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Low byte first, as RIFF stores its numbers: 0x1234 becomes 34 12.
void put16(std::vector<unsigned char>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// Copies exactly four characters without the closing zero, so `t` must have at least four.
void tag(std::vector<unsigned char>& b, const char* t) { b.insert(b.end(), t, t + 4); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: mkbeep <file> [frequency] [seconds]\n");
    return 2;
  }
  const int rate = 44100;
  const double freq = argc > 2 ? std::atof(argv[2]) : 880.0;
  const double seconds = argc > 3 ? std::atof(argv[3]) : 0.18;
  const double pi = 3.14159265358979323846;
  // By default 44100 * 0.18 gives 7938 samples, and each fade takes 441 of them.
  const int n = int(rate * seconds);
  const int fade = rate / 100;  // 10 ms in and out, so the sound does not click
  std::vector<int16_t> samples(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double env = 1.0;
    if (i < fade) env = double(i) / fade;
    if (i > n - fade) env = double(n - i) / fade;
    // The octave adds a quarter of the tone's strength, so the sum stays within 1.25; dividing by
    // that holds the samples to about 14745, inside 16 bits.
    const double s = std::sin(2 * pi * freq * i / rate) + 0.25 * std::sin(4 * pi * freq * i / rate);
    samples[size_t(i)] = int16_t(std::lround(0.45 * 32767 * env * s / 1.25));
  }
  std::vector<unsigned char> b;
  const uint32_t dataBytes = uint32_t(n * 2);
  tag(b, "RIFF");
  // The size counts what follows these first eight bytes: 4 for "WAVE", 24 for the format chunk, 8
  // for the data header, then the samples; 15912 by default.
  put32(b, 36 + dataBytes);
  tag(b, "WAVE");
  tag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, rate);
  put32(b, rate * 2);
  put16(b, 2);
  put16(b, 16);
  tag(b, "data");
  put32(b, dataBytes);
  for (int16_t s : samples) put16(b, uint16_t(s));

  // Written under a temporary name and renamed at the end, so a failed write leaves no half-made
  // file under the final name.
  const std::string out = argv[1], tmp = out + ".part";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "cannot write %s\n", tmp.c_str());
    return 1;
  }
  if (std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
