#pragma once
// The program's pictures, decoded when the program is built: the pixels a pixmap made from each
// PNG of app/pictures holds, so that start-up neither looks for image plugins nor decodes.

namespace app::pictures {

struct DecodedPicture {
    const char* name;  // the PNG's name without ".png"
    int width;
    int height;
    int bytesPerLine;
    int format;  // a QImage::Format
    const unsigned char* bits;
};

extern const DecodedPicture kDecodedPictures[];
extern const int kDecodedPictureCount;

}  // namespace app::pictures
