#pragma once

// Makes the front desk's own windows available by class name.
void RegisterFrontdeskWindows();
