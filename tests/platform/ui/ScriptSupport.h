#pragma once
// A scripted UI driver whose complaints become test failures, and one that
// collects them so a test can check that a fault was noticed.
#include "platform/ui/ScriptedUiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ScriptedUi : CScriptedUiDriver
{
    ScriptedUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

struct CollectingUi : CScriptedUiDriver
{
    CollectingUi() : CScriptedUiDriver([this](const std::string& m) { failures.push_back(m); }) {}
    ~CollectingUi() override { SetFailureHandler({}); }
    std::vector<std::string> failures;
};
