// The translation unit that makes the libraries' precompiled header (vyk_library_headers
// in VykTargets.cmake).
