/*
 * Builds complete RIFF files in memory, so that a test needs no media files on disk beforehand.
 * The little-endian and tag helpers append to a byte array, wav and avi assemble header and data
 * with them, and write puts the result on disk. Sizes are taken from finished inner buffers or
 * worked out beforehand, as nothing is patched afterwards.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

// Small media files a test writes itself: a mono 16-bit WAV of a tone and an
// uncompressed AVI of solid frames.
namespace mediafiles {

inline void put16(QByteArray& b, uint16_t v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}
inline void put32(QByteArray& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
// Copies exactly four bytes, so a shorter name needs its padding space, as in "fmt ".
inline void tag(QByteArray& b, const char* t) { b.append(t, 4); }

inline QByteArray wav(double seconds, int rate = 8000) {
  const int n = int(seconds * rate);
  QByteArray b;
  tag(b, "RIFF");
  // The RIFF size leaves out its own 8 bytes: 36 covers "WAVE", the fmt chunk and the data header.
  // One second at 8000 gives n = 8000 and a size of 16036.
  put32(b, uint32_t(36 + n * 2));
  tag(b, "WAVE");
  tag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, uint32_t(rate));
  put32(b, uint32_t(rate * 2));
  put16(b, 2);
  put16(b, 16);
  tag(b, "data");
  put32(b, uint32_t(n * 2));
  // Ten samples up and ten down make a square wave, 400 Hz at the default rate.
  for (int i = 0; i < n; ++i) put16(b, uint16_t((i % 20 < 10) ? 6000 : -6000));
  return b;
}

// `frames` frames of w x h pixels, RGB24 bottom-up, at `fps` frames a second.
inline QByteArray avi(int frames, int fps, int w = 32, int h = 24) {
  // Rows get no padding, so w * 3 must be a multiple of 4, as DIB rows require; 32 gives 96.
  const uint32_t frameBytes = uint32_t(w * h * 3);
  QByteArray strh;
  tag(strh, "vids");
  tag(strh, "DIB ");
  put32(strh, 0);  // flags
  put16(strh, 0);
  put16(strh, 0);
  put32(strh, 0);  // initial frames
  put32(strh, 1);  // scale
  put32(strh, uint32_t(fps));
  put32(strh, 0);  // start
  put32(strh, uint32_t(frames));
  put32(strh, frameBytes);
  put32(strh, 0xFFFFFFFF);
  put32(strh, 0);
  put16(strh, 0);
  put16(strh, 0);
  put16(strh, uint16_t(w));
  put16(strh, uint16_t(h));
  QByteArray strf;  // BITMAPINFOHEADER
  put32(strf, 40);
  put32(strf, uint32_t(w));
  put32(strf, uint32_t(h));
  put16(strf, 1);
  put16(strf, 24);
  put32(strf, 0);  // BI_RGB
  put32(strf, frameBytes);
  put32(strf, 0);
  put32(strf, 0);
  put32(strf, 0);
  put32(strf, 0);
  QByteArray strl;
  // The list type goes in first because a LIST size counts it.
  tag(strl, "strl");
  tag(strl, "strh");
  put32(strl, uint32_t(strh.size()));
  strl += strh;
  tag(strl, "strf");
  put32(strl, uint32_t(strf.size()));
  strl += strf;
  QByteArray avih;
  // Microseconds per frame, 200000 at 5 fps; fps must not be zero.
  put32(avih, uint32_t(1000000 / fps));
  put32(avih, frameBytes * uint32_t(fps));
  put32(avih, 0);
  put32(avih, 0x10);  // has index
  put32(avih, uint32_t(frames));
  put32(avih, 0);
  put32(avih, 1);
  put32(avih, frameBytes);
  put32(avih, uint32_t(w));
  put32(avih, uint32_t(h));
  for (int i = 0; i < 4; ++i) put32(avih, 0);
  QByteArray hdrl;
  tag(hdrl, "hdrl");
  tag(hdrl, "avih");
  put32(hdrl, uint32_t(avih.size()));
  hdrl += avih;
  tag(hdrl, "LIST");
  put32(hdrl, uint32_t(strl.size()));
  hdrl += strl;
  QByteArray movi;
  tag(movi, "movi");
  QByteArray idx;
  for (int f = 0; f < frames; ++f) {
    // Index offsets count from the "movi" tag: 4 for the first frame, 2316 for the second at the
    // default size.
    const uint32_t offset = uint32_t(movi.size());
    tag(movi, "00db");
    put32(movi, frameBytes);
    movi += QByteArray(int(frameBytes), char(20 * f));
    tag(idx, "00db");
    put32(idx, 0x10);
    put32(idx, offset);
    put32(idx, frameBytes);
  }
  QByteArray body;
  tag(body, "AVI ");
  tag(body, "LIST");
  put32(body, uint32_t(hdrl.size()));
  body += hdrl;
  tag(body, "LIST");
  put32(body, uint32_t(movi.size()));
  body += movi;
  tag(body, "idx1");
  put32(body, uint32_t(idx.size()));
  body += idx;
  QByteArray out;
  tag(out, "RIFF");
  put32(out, uint32_t(body.size()));
  out += body;
  return out;
}

// Replaces an existing file; empty bytes succeed and leave an empty file.
inline bool write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace mediafiles
