// Byte-level writing and bounds-checked reading of little-endian record
// fields, shared by the dictionary record layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace MTBase {

// Writes fields one after another into a buffer the caller sized.
class RecordWriter {
  public:
    explicit RecordWriter(uint8_t* out) : out_(out) {}
    void Byte(uint8_t b) { out_[n_++] = b; }
    void U16(uint16_t v) {
        Byte(static_cast<uint8_t>(v));
        Byte(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Bytes(std::string_view s) {
        std::memcpy(out_ + n_, s.data(), s.size());
        n_ += s.size();
    }
    void Zeros(size_t k) {
        std::memset(out_ + n_, 0, k);
        n_ += k;
    }
    void ShortText(std::string_view s, size_t max = 255) {
        s = s.substr(0, max);
        Byte(static_cast<uint8_t>(s.size()));
        Bytes(s);
    }
    size_t size() const { return n_; }

  private:
    uint8_t* out_;
    size_t n_ = 0;
};

// Bounds-checked reading: once a read would pass the end, every later read
// fails and yields zeros or empty texts.
class RecordReader {
  public:
    RecordReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}
    bool ok() const { return ok_; }
    size_t remaining() const { return ok_ ? length_ - pos_ : 0; }
    size_t position() const { return pos_; }
    bool Skip(size_t k) {
        if (!ok_ || k > length_ - pos_) return ok_ = false;
        pos_ += k;
        return true;
    }
    uint8_t Byte() {
        if (!Skip(1)) return 0;
        return data_[pos_ - 1];
    }
    uint16_t U16() {
        if (!Skip(2)) return 0;
        return static_cast<uint16_t>(data_[pos_ - 2] | (data_[pos_ - 1] << 8));
    }
    uint32_t U32() {
        if (!Skip(4)) return 0;
        const uint8_t* p = data_ + pos_ - 4;
        return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
    }
    std::string Bytes(size_t k) {
        if (!Skip(k)) return {};
        return std::string(reinterpret_cast<const char*>(data_ + pos_ - k), k);
    }
    std::string ShortText() { return Bytes(Byte()); }
    void Seek(size_t pos) {
        if (pos > length_)
            ok_ = false;
        else
            pos_ = pos;
    }

  private:
    const uint8_t* data_;
    size_t length_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace MTBase
