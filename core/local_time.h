#pragma once
// Reading a bill converts hundreds of stored times to local time. With TZ unset, the C
// library looks at /etc/localtime again for every such conversion (a system call each);
// naming the system's zone file in TZ makes it read the zone once. A desk then keeps the
// time zone it started with, which the desk's clock (the server's) does not depend on.
void ReadLocalTimeZoneOnce();
