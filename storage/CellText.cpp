#include "storage/CellText.h"

CellText CellText::ofNumber(std::int64_t scaled, int scale) {
  CellText text;
  text.printed_ = true;
  // The magnitude of INT64_MIN does not fit in an int64_t.
  std::uint64_t magnitude = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  char digits[kPrintRoom];
  char* end = digits + kPrintRoom;
  char* at = end;
  int written = 0;
  do {
    if (scale > 0 && written == scale) *--at = '.';
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++written;
  } while (magnitude != 0 || written <= scale);
  if (scaled < 0) *--at = '-';
  text.size_ = static_cast<std::size_t>(end - at);
  std::memcpy(text.print_, at, text.size_);
  return text;
}
