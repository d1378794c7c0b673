import { createContext, use, type SyntheticEvent } from 'react';
import { championImageUrl } from '../../../data/staticData';

/** The static-data version, read once by the view and shared by its many icons. */
export const StaticVersion = createContext<string | null>(null);

/** A missing image stays out instead of showing the web view's broken-image sign. */
export const hideBroken = (e: SyntheticEvent<HTMLImageElement>) => {
  e.currentTarget.style.visibility = 'hidden';
};

export interface ChampIconProps {
  championName: string;
  size: number;
  title?: string;
  opacity?: number;
}

/** A champion's square icon (class `ic`); the image stays out until the version is known. */
export function ChampIcon({ championName, size, title, opacity }: ChampIconProps) {
  const version = use(StaticVersion);
  return (
    <span className="ic inline-block shrink-0" style={{ width: size, height: size, opacity }} title={title}>
      {version !== null && <img src={championImageUrl(version, championName)} alt="" loading="lazy" onError={hideBroken} />}
    </span>
  );
}
