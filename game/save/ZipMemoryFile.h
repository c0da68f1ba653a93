// An archive held in memory, seen by minizip through its file-function table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <ioapi.h>

// Either a read-only view of bytes the caller keeps alive, or a growing buffer that minizip
// writes into (it seeks back to finish each local header, so writes may land before the end).
class ZipMemoryFile {
public:
    ZipMemoryFile(const void* data, std::size_t size);  // read-only view
    ZipMemoryFile();                                    // empty, writable

    // The table to hand to unzOpen2_64 / zipOpen2_64; valid while this object lives.
    zlib_filefunc64_def* getFunctions() { return &_functions; }

    const std::string& getBytes() const { return _written; }  // what was written
    std::string takeBytes() { return std::move(_written); }

private:
    static voidpf ZCALLBACK open(voidpf opaque, const void* name, int mode);
    static uLong ZCALLBACK read(voidpf opaque, voidpf stream, void* buffer, uLong size);
    static uLong ZCALLBACK write(voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static ZPOS64_T ZCALLBACK tell(voidpf opaque, voidpf stream);
    static long ZCALLBACK seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
    static int ZCALLBACK close(voidpf opaque, voidpf stream);
    static int ZCALLBACK error(voidpf opaque, voidpf stream);

    std::size_t size() const { return _writable ? _written.size() : _size; }

    zlib_filefunc64_def _functions{};
    const std::uint8_t* _data = nullptr;  // the read-only view
    std::size_t _size = 0;
    std::string _written;  // the writable buffer
    std::size_t _position = 0;
    bool _writable = false;
};
