// Synthetic driver catalogue: working Drivers folder
100002,Precedence (working Drivers legacy),DrvPosA.exe,,0,1,,,
100004,Drivers folder wins (working Drivers legacy),DrvPosA.exe,,0,1,,,
100005,Only in Drivers folder,DrvPosA.exe,,0,1,,,
