# The text cipher's key when the system-wide setting "Security/CipherKey" is
# not set: 16 lower-case hexadecimal characters. Texts stored under one key
# read back only under the same key, so keep it across releases.
set(IV_CIPHER_KEY "5c0e9b27a41fd863" CACHE STRING "Default key of the text cipher (16 lower-case hex characters)")
if(NOT IV_CIPHER_KEY MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
  message(FATAL_ERROR "IV_CIPHER_KEY must be 16 lower-case hexadecimal characters")
endif()

# Compiles the key into the cipher's source (the main build and the fuzz build).
function(iv_cipher_key_define source)
  set_source_files_properties(${source} PROPERTIES
    COMPILE_DEFINITIONS "IV_CIPHER_DEFAULT_KEY=\"${IV_CIPHER_KEY}\"")
endfunction()
