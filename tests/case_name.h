// Names the instances of a table-driven test after the `name` member of
// each case, so a failure reads as the case that broke.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}
