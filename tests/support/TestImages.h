// Scale images for tests: an image of a number and name holding a bitmap of our writer (BmpFiles.h),
// packed as the image list stores it unless asked not to.
#pragma once

#include "keyboards/NorImage.h"
#include "support/BmpFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::test {

inline CDib MakeDib(const BmpSpec& spec)
{
    CDib dib;
    EXPECT_TRUE(dib.LoadFromMemory(MakeBmp(spec)));
    return dib;
}

inline CNorImage MakeImage(std::uint16_t number, std::string name, const BmpSpec& spec = {}, bool pack = true)
{
    CNorImage image;
    image.m_number = number;
    image.m_name = std::move(name);
    image.SetImage(MakeDib(spec), pack);
    return image;
}

}  // namespace varnel::test
