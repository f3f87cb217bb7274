# LZRW1-KH: the decoder over arbitrary bytes, and coding then decoding.
quillax_add_fuzzer(fuzz_lzrw1_decode fuzz_lzrw1_decode.cpp quillax_tally)
quillax_add_fuzzer(fuzz_lzrw1_roundtrip fuzz_lzrw1_roundtrip.cpp quillax_tally)
