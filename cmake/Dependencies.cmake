# Third-party libraries, all from Debian packages that scripts/setup-deps installs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_package(ZLIB REQUIRED)
find_package(pugixml REQUIRED)

# minizip, zlib and pugixml as the save and scene libraries link them: shared, or from their
# static archives for a program whose property LQ_STATIC_LINK is on (lq_static_program below).
# A short-lived tool then starts without loading and relocating shared objects.
find_library(LQ_MINIZIP_ARCHIVE libminizip.a)
find_library(LQ_ZLIB_ARCHIVE libz.a)
find_library(LQ_PUGIXML_ARCHIVE libpugixml.a)
if(LQ_MINIZIP_ARCHIVE AND LQ_ZLIB_ARCHIVE AND LQ_PUGIXML_ARCHIVE AND NOT LQ_SANITIZE)
    set(LQ_CAN_LINK_STATIC ON)
else()
    set(LQ_CAN_LINK_STATIC OFF)  # the sanitizers' run-time libraries are shared
endif()
set(LQ_STATIC_CHOSEN "$<AND:$<BOOL:${LQ_CAN_LINK_STATIC}>,$<BOOL:$<TARGET_PROPERTY:LQ_STATIC_LINK>>>")
foreach(dependency minizip zlib pugixml)
    add_library(lq_${dependency} INTERFACE)
endforeach()
target_include_directories(lq_minizip SYSTEM INTERFACE ${MINIZIP_INCLUDE_DIRS})
target_link_libraries(lq_minizip INTERFACE "$<IF:${LQ_STATIC_CHOSEN},${LQ_MINIZIP_ARCHIVE},PkgConfig::MINIZIP>")
target_include_directories(lq_zlib SYSTEM INTERFACE ${ZLIB_INCLUDE_DIRS})
target_link_libraries(lq_zlib INTERFACE "$<IF:${LQ_STATIC_CHOSEN},${LQ_ZLIB_ARCHIVE},ZLIB::ZLIB>")
target_include_directories(lq_pugixml SYSTEM INTERFACE $<TARGET_PROPERTY:pugixml::pugixml,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(lq_pugixml INTERFACE "$<IF:${LQ_STATIC_CHOSEN},${LQ_PUGIXML_ARCHIVE},pugixml::pugixml>")

# A program linked as one static file (C and C++ libraries included) where the archives are
# there; otherwise as usual.
function(lq_static_program target)
    if(LQ_CAN_LINK_STATIC)
        set_target_properties(${target} PROPERTIES LQ_STATIC_LINK ON)
        target_link_options(${target} PRIVATE -static)
    endif()
endfunction()

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(lq_rapidjson INTERFACE)
target_include_directories(lq_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
target_compile_definitions(lq_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)

if(LQ_TESTS)
    find_package(GTest REQUIRED)
endif()
if(LQ_BENCH)
    find_package(benchmark REQUIRED)
endif()
