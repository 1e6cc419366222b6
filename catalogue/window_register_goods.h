#pragma once

// Makes the goods type and goods windows available by class name.
void RegisterGoodsWindows();
