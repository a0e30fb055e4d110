// The save and level records, with the member names, order and types the game's files use.
// Compiled into the assembly ZarnothGame so the library record names the game's script library.
using System;

[Serializable]
public class Animal
{
    public int bodyID = -1;
    public int headID = -1;

    public Animal() {}
    public Animal(int body, int head)
    {
        bodyID = body;
        headID = head;
    }
}

[Serializable]
public class AnimalInfoData
{
    public Animal _animal;
    public int _count;

    public AnimalInfoData() {}
    public AnimalInfoData(int body, int head, int count)
    {
        _animal = new Animal(body, head);
        _count = count;
    }
}

[Serializable]
public class DeployedUnit
{
    public Animal animal;
    public float posX;
    public float posY;
    public float posZ;

    public DeployedUnit() {}
    public DeployedUnit(int body, int head, float x, float z)
    {
        animal = new Animal(body, head);
        posX = x;
        posY = 0f;
        posZ = z;
    }
}

[Serializable]
public class SavedSettings
{
    public int graphicQuality = -1;
    public float audioVolume = 1f;
    public string onlinePassworld = "";
    public int currentArmySlot;
    public DeployedUnit[] deployedArmy = new DeployedUnit[0];
    public float musicVolume = 0.4f;
    public bool menuTutorialDone;
    public bool ratedOnSteam;
}

[Serializable]
public class GameData
{
    public static int campaignMissionNumber = 31;

    public int SP = 100;
    public int _cmpPrgs = 1;
    public int offlGamesPlayed;
    public int offlGamesWon;
    public int onlGamesPlayed;
    public int onlGamesWon;
    public int Kills;
    public int savesPerformeds;
    public bool isNewPlayer = true;
    public string packedAnimalList = "";
    public string validationSTR = "NOT-A-DIGEST";
}

public enum ArmyPlaceType
{
    custom = 0,
    standard = 1,
    circle = 2,
    spear = 3,
    row = 4,
    rows_2 = 5,
    rows_3 = 6,
}

public enum PlacerStateType
{
    planetCramo = 0,
    desert = 1,
    hangar = 2,
    spaceport = 3,
    island = 4,
    forrest = 5,
    mountain = 6,
    clouds = 7,
    boat = 8,
    crater = 9,
    chessboard = 10,
    castle = 11,
    ring = 12,
    cubes = 13,
    ZarnothArena = 14,
    ZodozAdedud = 15,
}

[Serializable]
public class Ondata
{
    public Animal[] enemyAnimals;
    public ArmyPlaceType enemyDeployment;
}

[Serializable]
public class SandboxLevelData
{
    public string author = "Unknown";
    public ulong ownerID;
    public string levelName = "Unknown";
    public string date = "1/1/2000";
    public PlacerStateType map = PlacerStateType.desert;
    public int music_index = -1;
    public Ondata[] ondate = new Ondata[0];
    public bool uploaded;
    public int gameVersionNeeded = 3;
}
