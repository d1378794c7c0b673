import { useEffect, useState } from 'react';
import { useStaticDataVersion } from '../../../data/staticData';
import { getChampionAbilities, knownChampionAbilities, type ChampionAbilities } from './championAbilities';

/**
 * The champion's abilities once known (at once from the page's cache); never the record of a
 * champion asked for earlier, so a switch shows letters until the new champion's record is there.
 */
export function useChampionAbilities(championName: string | null | undefined): ChampionAbilities | null {
  const version = useStaticDataVersion();
  const [arrived, setArrived] = useState<ChampionAbilities | null>(null);
  useEffect(() => {
    if (version === null || !championName) return;
    let current = true;
    void getChampionAbilities(version, championName).then((abilities) => {
      if (current) setArrived(abilities);
    });
    return () => {
      current = false;
    };
  }, [version, championName]);
  if (!championName) return null;
  const known = knownChampionAbilities(championName);
  if (known !== undefined) return known;
  return arrived?.championKey === championName ? arrived : null;
}
