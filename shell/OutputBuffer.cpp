#include "shell/OutputBuffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

OutputBuffer::OutputBuffer(std::size_t capacity) : storage(capacity) {
  setp(storage.data(), storage.data() + storage.size());
  previous = std::cout.rdbuf(this);
}

OutputBuffer::~OutputBuffer() {
  drain();
  std::cout.rdbuf(previous);
}

// Writes all of `text`, going on after interrupted and partial writes.
bool OutputBuffer::writeOut(const char* text, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::write(STDOUT_FILENO, text, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool OutputBuffer::drain() {
  bool written = writeOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(storage.data(), storage.data() + storage.size());
  return written;
}

OutputBuffer::int_type OutputBuffer::overflow(int_type character) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(character, traits_type::eof()))
    return traits_type::not_eof(character);
  *pptr() = traits_type::to_char_type(character);
  pbump(1);
  return character;
}

// Text that fits is copied into the buffer; longer text goes out at once
// after what is buffered, so that it is not copied twice.
std::streamsize OutputBuffer::xsputn(const char* text, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  // An empty cell of a column that holds no bytes at all points nowhere, and
  // memcpy must not be given a null pointer even for no bytes.
  if (size == 0) return 0;
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(size));
    return count;
  }
  if (!drain()) return 0;
  if (size < storage.size()) return xsputn(text, count);
  return writeOut(text, size) ? count : 0;
}

int OutputBuffer::sync() { return drain() ? 0 : -1; }
