#pragma once

// Makes the member grade and counted-card type windows available by class name.
void RegisterMemberWindows();
