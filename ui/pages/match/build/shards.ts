import { STATIC_DATA_CDN_BASE } from '../../../data/staticData';

export interface StatShard {
  name: string;
  iconFile: string;
}

/** The stat shards the rune page can hold, by id; 5001 and 5011 share one icon. */
export const statShards: ReadonlyMap<number, StatShard> = new Map([
  [5008, { name: 'Force adaptative', iconFile: 'StatModsAdaptiveForceIcon.png' }],
  [5005, { name: "Vitesse d'attaque", iconFile: 'StatModsAttackSpeedIcon.png' }],
  [5007, { name: 'Hâte de compétences', iconFile: 'StatModsCDRScalingIcon.png' }],
  [5002, { name: 'Armure', iconFile: 'StatModsArmorIcon.png' }],
  [5003, { name: 'Résistance magique', iconFile: 'StatModsMagicResIcon.png' }],
  [5001, { name: 'Vie évolutive', iconFile: 'StatModsHealthScalingIcon.png' }],
  [5011, { name: 'Vie', iconFile: 'StatModsHealthScalingIcon.png' }],
  [5013, { name: 'Tenacité & rés. ralentissement', iconFile: 'StatModsTenacityIcon.png' }],
]);

// The shard images are not versioned on the CDN.
export const statShardIconUrl = (iconFile: string) =>
  `${STATIC_DATA_CDN_BASE}/cdn/img/perk-images/StatMods/${iconFile}`;
