#pragma once

// Makes the stock windows available by class name.
void RegisterStockWindows();
