/*
 * Gzips a string with zlib in one deflate call.
 */
#include "support/gzip.hpp"

#include <zlib.h>

namespace pelorin::test {

std::string gzip(std::string_view plain) {
  z_stream stream{};
  // windowBits 15 + 16 selects the gzip header and trailer rather than the zlib ones.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // Sized from deflateBound with slack, so that one Z_FINISH call completes the stream.
  std::string out(deflateBound(&stream, plain.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace pelorin::test
