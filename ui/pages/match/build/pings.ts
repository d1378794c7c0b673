import type { PingCounts } from '../../../api/types';
import { GAME_DATA_MIRROR_BASE } from '../../../data/staticData';

export type PingTone = 'cyan' | 'amber' | 'magenta' | 'dim';

export interface PingKind {
  key: keyof PingCounts;
  label: string;
  iconSlug: string;
  glyph: string;
  tone: PingTone;
}

/** Every ping counter, in the order the card shows them. */
export const pingKinds: readonly PingKind[] = [
  { key: 'allIn', label: 'All-in', iconSlug: 'all_in', glyph: '\u2694', tone: 'amber' },
  { key: 'push', label: 'Push', iconSlug: 'push', glyph: '\u2191', tone: 'amber' },
  { key: 'retreat', label: 'Retreat', iconSlug: 'retreat', glyph: '\u2193', tone: 'magenta' },
  { key: 'onMyWay', label: 'On my way', iconSlug: 'on_my_way_new', glyph: '\u2192', tone: 'cyan' },
  { key: 'assistMe', label: 'Assist me', iconSlug: 'assist', glyph: '!', tone: 'amber' },
  { key: 'enemyMissing', label: 'Enemy missing', iconSlug: 'mia_new', glyph: '?', tone: 'magenta' },
  { key: 'danger', label: 'Danger', iconSlug: 'caution', glyph: '\u26a0', tone: 'magenta' },
  { key: 'getBack', label: 'Get back', iconSlug: 'get_back_small', glyph: '\u2190', tone: 'magenta' },
  { key: 'hold', label: 'Hold', iconSlug: 'hold', glyph: '\u23f8', tone: 'dim' },
  { key: 'enemyVision', label: 'Enemy vision', iconSlug: 'enemychampsighted', glyph: '\u25c9', tone: 'magenta' },
  { key: 'needVision', label: 'Need vision', iconSlug: 'need_ward', glyph: '\u{1f441}', tone: 'cyan' },
  { key: 'visionCleared', label: 'Vision cleared', iconSlug: 'cleared', glyph: '\u2713', tone: 'cyan' },
  { key: 'command', label: 'Command', iconSlug: 'target', glyph: '\u25b7', tone: 'dim' },
  { key: 'basic', label: 'Basic', iconSlug: 'ring', glyph: '\u25cf', tone: 'dim' },
];

export const PING_TONE_CLASSES: Readonly<Record<PingTone, string>> = {
  cyan: 'text-cyan',
  amber: 'text-amber',
  magenta: 'text-magenta',
  dim: 'text-dim',
};

export const pingIconUrl = (iconSlug: string) =>
  `${GAME_DATA_MIRROR_BASE}/latest/game/assets/ux/minimap/pings/${iconSlug}.png`;

export function pingTotal(pings: PingCounts): number {
  return pingKinds.reduce((sum, kind) => sum + pings[kind.key], 0);
}
