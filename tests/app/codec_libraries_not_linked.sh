#!/usr/bin/env bash
# The program starts without the HEIF and movie libraries and their codecs: they are loaded at the
# first file that needs them, so none may be among the libraries the program is linked with, not
# even through another library.
set -u
exe=$1
linked=$(ldd "$exe") || { echo "FAIL: ldd $exe"; exit 1; }
found=$(grep -E '\blib(heif|de265|hwy|x265|aom|dav1d|avformat|avcodec|avutil)\.so' <<<"$linked")
if [ -n "$found" ]; then
  echo "FAIL: linked at start:"
  echo "$found"
  exit 1
fi
echo "no codec library is loaded with the program"
