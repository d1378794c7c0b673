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

/** A champion's image, for a box of class `ic` that it fills; none until the version is known. */
export function ChampImage({ championName }: { championName: string }) {
  const version = use(StaticVersion);
  return version === null ? null : <img src={championImageUrl(version, championName)} alt="" loading="lazy" onError={hideBroken} />;
}

/** A champion's square icon (class `ic`). */
export function ChampIcon({ championName, size, title, opacity }: ChampIconProps) {
  return (
    <span className="ic inline-block shrink-0" style={{ width: size, height: size, opacity }} title={title}>
      <ChampImage championName={championName} />
    </span>
  );
}
