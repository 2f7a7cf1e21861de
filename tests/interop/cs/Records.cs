// The save file's record classes as a .NET program declares them. Compiled
// into "Assembly-CSharp.dll" so that the library name in the files this peer
// writes is the one the game writes by default.
using System;
using System.Collections.Generic;

public enum SelPers { boy = 0, girl = 1 }
public enum SlotItem { Close = 0, weapon = 1, Glove = 2, Helmet = 3, Armor = 4, Boots = 5, Tree = 6, Stone = 7, Still = 8 }
public enum ItemCategory { Clothes = 0, Weapon = 1, Tool = 2 }
public enum ExclusiveCategory { Bronze = 0, Silver = 1, Gold = 2, Platinum = 3 }
public enum WeaponToolChouse { Dubina = 0, molot = 1, kirka = 2, axe = 3, Pistolet = 4, Automat = 5 }
public enum UpgradeChouse { SpeedAtaka = 0, SpeedMove = 1, AtakaDameg = 2, HelthPlass = 3, Armor = 4, Regen = 5, treeGet = 6, stoneGet = 7, SteelGet = 8 }
public enum Building { Sawmill = 0, StoneQuarry = 1, SteelOre = 2, Shop = 3, Bridge = 4 }

[Serializable]
public class Kazna {
    public float _lvPresNeedDust = 100f;
    public int _LvPers;
    public float _dustTotal;
    public float _goldTotal;
    public float _treeTotal;
    public float _stonesTotal;
    public float _steelTotal;
}

[Serializable]
public class BackPac {
    public int _levelBacPac = 1;
    public float _costUpgrade = 100f;
    public float _gold_Start_cost_Upgrade = 100f;
    public float _dust;
    public float _gold;
    public float _tree;
    public float _stone;
    public float _steel;
    public float _maxBackAPcTemp = 75f;
    public float _maxBackPacUpgrade = 75f;
}

[Serializable]
public class Characteristic {
    public float _chHelth;
    public float _chSpeedMove;
    public float _chArmor;
    public float _chRegen;
    public float _chAtacaDamade;
    public float _chSpeedAtaka;
    public float _chTreesGet;
    public float _chStoneGet;
    public float _chlStellGet;
}

[Serializable]
public class Achivka {
    public UpgradeChouse _upgradeChouse;
    public float _point;
    public bool _upgrade;
}

[Serializable]
public class SaveItemObg {
    public int _nameItem;
    public string _iconName;
    public SlotItem _slotItem;
    public ItemCategory _itemCategory;
    public ExclusiveCategory _excluCategory;
    public WeaponToolChouse _weaponToolChouse;
    public int _levelItem;
    public int _maxLevelItem;
    public int _startCost;
    public int _cost;
    public List<Achivka> _achivkaList;
}

[Serializable]
public class BuildingHomesSave {
    public Building _building;
    public float _amountProduced;
    public float _storegeVolume;
    public float _level;
    public float _maxLevel;
    public float _miningInSec;
    public float _speedProduction;
    public float _startCostGoldUpgrade;
    public float _costGoldUpgrade;
    public float _costAutoGet;
    public bool _active;
    public int _identifNamber;
}

[Serializable]
public class BuildingNoUpdateSave {
    public Building _building;
    public int _identifNamber;
    public bool _active;
}

[Serializable]
public class DangeEnterSave {
    public int _timeWiate;
    public int _timeEnter;
}

[Serializable]
public class PlayerDataV {
    public bool _tutorSow;
    public int SaveInt;
    public float _tempTimerInGame;
    public SelPers _selPers;
    public bool _saveHave;
    public int _levelLastSave;
    public int _scenLoad;
    public float _playerLastPosX;
    public float _playerLastPosY;
    public float _playerLastPosZ;
    public Dictionary<int, SaveItemObg> _SlotsAll;
    public List<SaveItemObg> _ItemObgAllInventa;
    public Dictionary<int, List<BuildingHomesSave>> _buildingHomeSave;
    public Dictionary<int, List<BuildingNoUpdateSave>> _buildingNoUpdateSave;
    public Characteristic _characteristic;
    public BackPac _bacPac;
    public Kazna _kazna;
    public Dictionary<int, DangeEnterSave> _dangeOpen;
}
