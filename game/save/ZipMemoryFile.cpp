// minizip's file functions over a memory buffer.
#include "game/save/ZipMemoryFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Serves minizip's file calls from memory instead of a disk file. The constructors pass the object
// itself as the opaque pointer, open returns it as the stream, and the other calls work on that
// stream, so the object must stay at its address while minizip uses the table. Reading, writing
// and seeking share one position.
ZipMemoryFile::ZipMemoryFile(const void* data, std::size_t size)
    : _data(static_cast<const std::uint8_t*>(data)), _size(data ? size : 0) {
    _functions = {&open, &read, &write, &tell, &seek, &close, &error, this};
}

ZipMemoryFile::ZipMemoryFile() : _writable(true) {
    _functions = {&open, &read, &write, &tell, &seek, &close, &error, this};
}

voidpf ZCALLBACK ZipMemoryFile::open(voidpf opaque, const void* /*name*/, int mode) {
    auto* self = static_cast<ZipMemoryFile*>(opaque);
    const bool wantsWrite = (mode & ZLIB_FILEFUNC_MODE_WRITE) != 0;
    // The mode must fit the buffer: a view refuses writing, a writable buffer refuses a read-only
    // open.
    if (wantsWrite != self->_writable) return nullptr;
    self->_position = 0;
    // Without the create flag the bytes written earlier stay.
    if (mode & ZLIB_FILEFUNC_MODE_CREATE) self->_written.clear();
    return self;
}

uLong ZCALLBACK ZipMemoryFile::read(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
    auto* self = static_cast<ZipMemoryFile*>(stream);
    const std::size_t total = self->size();
    if (self->_position >= total || size == 0) return 0;
    // A read near the end comes back short: at 90 of 100 bytes, asking for 20 gives 10.
    const std::size_t count = std::min<std::size_t>(size, total - self->_position);
    const std::uint8_t* from =
        self->_writable ? reinterpret_cast<const std::uint8_t*>(self->_written.data()) : self->_data;
    std::memcpy(buffer, from + self->_position, count);
    self->_position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK ZipMemoryFile::write(voidpf /*opaque*/, voidpf stream, const void* buffer, uLong size) {
    auto* self = static_cast<ZipMemoryFile*>(stream);
    if (!self->_writable || size == 0) return 0;
    const std::size_t end = self->_position + size;
    // Grows only past the end: 4 bytes written at 14 of 100 overwrite in place.
    if (end > self->_written.size()) self->_written.resize(end);
    std::memcpy(&self->_written[self->_position], buffer, size);
    self->_position = end;
    return size;
}

ZPOS64_T ZCALLBACK ZipMemoryFile::tell(voidpf /*opaque*/, voidpf stream) {
    return static_cast<ZipMemoryFile*>(stream)->_position;
}

// Offsets are unsigned, so seeks go forward from their base: from the end only 0 succeeds.
long ZCALLBACK ZipMemoryFile::seek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
    auto* self = static_cast<ZipMemoryFile*>(stream);
    const std::size_t total = self->size();
    std::size_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            base = 0;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = self->_position;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = total;
            break;
        default:
            return -1;
    }
    // Offsets come from the archive itself: a seek beyond the end is refused, not trusted.
    if (offset > total - base) return -1;
    self->_position = base + static_cast<std::size_t>(offset);
    return 0;
}

// Nothing is released, so the written bytes can still be fetched after minizip closes the archive.
int ZCALLBACK ZipMemoryFile::close(voidpf /*opaque*/, voidpf /*stream*/) { return 0; }

int ZCALLBACK ZipMemoryFile::error(voidpf /*opaque*/, voidpf /*stream*/) { return 0; }
