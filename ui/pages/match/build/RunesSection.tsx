import type { CompleteRunes } from '../../../api/types';
import { lookupRune, useRuneMap, type RuneMap } from '../../../data/runes';
import { NO_VALUE } from '../../../lib/numbers';
import { uniqueKeys } from '../../../lib/keys';
import { statShardIconUrl, statShards } from './shards';

/** The two rune columns: primary style with its keystone first, secondary style with the shards. */
export function RunesColumns({ runes }: { runes: CompleteRunes }) {
  const map = useRuneMap();
  return (
    <div className="grid grid-cols-2 gap-[18px]">
      <div>
        <StyleHeader map={map} label="Primaire" styleId={runes.primaryStyle} />
        <PerkList map={map} perks={runes.primaryPerks} withKeystone />
      </div>
      <div>
        <StyleHeader map={map} label="Secondaire" styleId={runes.subStyle} />
        <PerkList map={map} perks={runes.subPerks} withKeystone={false} />
        <div className="mt-4">
          <div className="eyebrow text-[9px]">STAT SHARDS</div>
          <div className="flex gap-1.5 mt-1.5">
            <ShardBox id={runes.statOffense} />
            <ShardBox id={runes.statFlex} />
            <ShardBox id={runes.statDefense} />
          </div>
        </div>
      </div>
    </div>
  );
}

function StyleHeader({ map, label, styleId }: { map: RuneMap | null; label: string; styleId: number }) {
  const style = lookupRune(map, styleId);
  return (
    <div className="flex items-center gap-2" data-rune-style={label}>
      <div className="bg-bg-3 border border-line flex items-center justify-center shrink-0" style={{ width: 28, height: 28 }}>
        {style !== null && <img src={style.iconUrl} alt="" width={24} height={24} loading="lazy" />}
      </div>
      <div>
        <div className="eyebrow text-[9px]">{label.toUpperCase()}</div>
        <div className="mono text-[12px]">{style?.name ?? NO_VALUE}</div>
      </div>
    </div>
  );
}

function PerkList({ map, perks, withKeystone }: { map: RuneMap | null; perks: readonly number[]; withKeystone: boolean }) {
  const keys = uniqueKeys(perks.map(String));
  return (
    <div className="flex flex-col gap-1.5 mt-2">
      {perks.map((id, i) => {
        const keystone = withKeystone && i === 0;
        const box = keystone ? 32 : 22;
        const perk = lookupRune(map, id);
        return (
          <div key={keys[i]} className="flex items-center gap-2" data-perk={id}>
            <div
              className="bg-bg-3 border border-line flex items-center justify-center shrink-0"
              style={{ width: box, height: box }}
            >
              {perk !== null && <img src={perk.iconUrl} alt="" width={box - 4} height={box - 4} loading="lazy" />}
            </div>
            <span className={keystone ? 'font-semibold text-[12px]' : 'text-dim text-[11px]'}>
              {perk?.name ?? `#${id}`}
            </span>
          </div>
        );
      })}
    </div>
  );
}

function ShardBox({ id }: { id: number }) {
  const shard = statShards.get(id);
  return (
    <div
      className="bg-bg-3 border border-line flex items-center justify-center"
      style={{ width: 26, height: 26 }}
      title={shard?.name ?? `Shard #${id}`}
      data-shard={id}
    >
      {shard !== undefined && <img src={statShardIconUrl(shard.iconFile)} alt="" width={20} height={20} loading="lazy" />}
    </div>
  );
}
