import { itemImageUrl, useStaticDataVersion } from '../data/staticData';

export type ItemSlotVariant = 'trinket' | 'quest';

export interface ItemRowSlotProps {
  itemId: number | null | undefined;
  size: number;
  variant?: ItemSlotVariant | undefined;
  title?: string | undefined;
}

/** One square; the image waits for the static-data version and a real item (ids above 0). */
export function ItemRowSlot({ itemId, size, variant, title }: ItemRowSlotProps) {
  const version = useStaticDataVersion();
  const border = variant === 'trinket' ? 'border-line-strong' : 'border-line';
  const shown = version !== null && itemId !== null && itemId !== undefined && itemId > 0;
  return (
    <div
      className={`shrink-0 flex items-center justify-center overflow-hidden bg-bg-3 border ${border}`}
      style={{ width: size, height: size }}
      title={title}
      data-slot={variant ?? 'item'}
    >
      {shown && <img src={itemImageUrl(version, itemId)} alt="" width={size} height={size} loading="lazy" />}
    </div>
  );
}

export interface ItemRowProps {
  items: readonly number[];
  roleBoundItem: number | null | undefined;
  size?: number;
  /** The match rows name the trinket and a filled quest slot; the other views leave slots bare. */
  withTooltips?: boolean;
}

/** Six item slots, then the trinket (entry 6) and the role-bound quest item, 10 px apart. */
export function ItemRow({ items, roleBoundItem, size = 30, withTooltips = false }: ItemRowProps) {
  const hasQuestItem = roleBoundItem !== null && roleBoundItem !== undefined && roleBoundItem > 0;
  return (
    <div className="flex items-center gap-2.5">
      <div className="flex items-center gap-[3px]">
        {items.slice(0, 6).map((id, i) => (
          <ItemRowSlot key={i} itemId={id} size={size} />
        ))}
      </div>
      <ItemRowSlot
        itemId={items[6]}
        size={size}
        variant="trinket"
        title={withTooltips ? 'Trinket (ward)' : undefined}
      />
      <ItemRowSlot
        itemId={roleBoundItem}
        size={size}
        variant="quest"
        title={withTooltips && hasQuestItem ? 'Bottes (slot quête)' : undefined}
      />
    </div>
  );
}
