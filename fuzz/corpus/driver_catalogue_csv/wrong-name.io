100000,Wrong Name,DrvPosA.exe,,0,1,,,
