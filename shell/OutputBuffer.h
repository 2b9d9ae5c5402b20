#pragma once
// A large output buffer for std::cout, written straight to standard output's
// file descriptor, so that a big SHOW costs a few system calls instead of one
// per few kilobytes.
//
// While an OutputBuffer lives, std::cout writes into it; flushing std::cout
// writes out what it holds. Its destructor flushes and gives std::cout its
// previous buffer back. A run that ends inside DBEngine::haltRun flushes
// std::cout first, and the object is never destroyed there, so nothing is lost.
// A failed write sets std::cout's badbit and drops what was buffered.

#include <cstddef>
#include <streambuf>
#include <vector>

class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(std::size_t capacity = std::size_t{1} << 16);
  ~OutputBuffer() override;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

 protected:
  int_type overflow(int_type character) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool writeOut(const char* text, std::size_t count);
  bool drain();

  std::vector<char> storage;
  std::streambuf* previous;
};
