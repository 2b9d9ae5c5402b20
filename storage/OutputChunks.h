#pragma once
// Bytes written in pieces and handed on in large chunks: a writer appends
// small pieces here, and every chunk of about a megabyte goes to the sink at
// once. Without a sink everything stays in text().

#include <string>
#include <string_view>

class ChunkSink {
 public:
  virtual void write(std::string_view bytes) = 0;

 protected:
  ~ChunkSink() = default;
};

class OutputChunks {
 public:
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

  explicit OutputChunks(ChunkSink* sink = nullptr) : sink(sink) {
    if (sink != nullptr) buffer.reserve(kChunkBytes + 4096);
  }
  void put(std::string_view bytes) { buffer.append(bytes); }
  void put(char c) { buffer.push_back(c); }
  // Hands a full chunk to the sink; call between pieces.
  void passOnWhenFull() {
    if (sink != nullptr && buffer.size() >= kChunkBytes) passOn();
  }
  // Hands everything left to the sink.
  void finish() {
    if (sink != nullptr) passOn();
  }
  const std::string& text() const { return buffer; }

 private:
  void passOn() {
    sink->write(buffer);
    buffer.clear();
  }

  ChunkSink* sink;
  std::string buffer;
};
