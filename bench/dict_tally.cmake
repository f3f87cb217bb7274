# Word lookup against std::unordered_set, and LZRW1-KH against LZ4 and
# memcpy. LZ4 is a yardstick for the benchmark only; nothing else links it.
quillax_add_bench(bench_dict SOURCES bench_dict.cpp LIBS quillax_dict)

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(QUILLAX_LZ4 QUIET IMPORTED_TARGET liblz4)
endif()
if(TARGET PkgConfig::QUILLAX_LZ4)
  set(quillax_lz4 PkgConfig::QUILLAX_LZ4)
else()
  find_library(quillax_lz4 lz4)
endif()
if(quillax_lz4)
  quillax_add_bench(bench_lzrw1 SOURCES bench_lzrw1.cpp LIBS quillax_tally ${quillax_lz4})
else()
  message(WARNING "liblz4 not found (apt-get install liblz4-dev): bench_lzrw1 is not built")
endif()
