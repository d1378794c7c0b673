import { useRef } from 'react';
import { NAME_FIELD_MAX, TAG_MAX, normalizeTag, splitRiotId, validateRiotId } from './riotId';

export interface RiotIdInputProps {
  name: string;
  tag: string;
  onChange: (value: { name: string; tag: string }) => void;
  disabled?: boolean;
  size?: 'default' | 'compact';
}

const SIZE_CLASSES = {
  compact: 'px-2 py-1 text-sm',
  default: 'px-3 py-2.5',
};

export function RiotIdInput({ name, tag, onChange, disabled = false, size = 'default' }: RiotIdInputProps) {
  const tagRef = useRef<HTMLInputElement>(null);
  const { nameError, tagError } = validateRiotId(name, tag);
  // An empty part is invalid but not worth a message.
  const nameMessage = name !== '' ? nameError : null;
  const tagMessage = tag !== '' ? tagError : null;
  const sizeClasses = SIZE_CLASSES[size];

  const onNameChange = (text: string) => {
    const split = splitRiotId(text);
    if (split) {
      // A whole Riot ID typed or pasted into the name: hand the tag to its own field.
      onChange({ name: split.name, tag: normalizeTag(split.tag) });
      requestAnimationFrame(() => tagRef.current?.focus());
    } else {
      onChange({ name: text, tag });
    }
  };

  return (
    <div className="relative">
      <div className="flex items-stretch gap-0 rounded border border-border focus-within:border-gold-dim overflow-hidden bg-bg">
        <input
          type="text"
          placeholder="Nom"
          maxLength={NAME_FIELD_MAX}
          spellCheck={false}
          autoComplete="off"
          disabled={disabled}
          value={name}
          onChange={(e) => onNameChange(e.target.value)}
          className={`flex-1 min-w-0 bg-transparent outline-none ${sizeClasses}`}
        />
        <span className="flex items-center px-1 text-text-faint select-none">#</span>
        <input
          ref={tagRef}
          type="text"
          placeholder="TAG"
          maxLength={TAG_MAX}
          spellCheck={false}
          autoComplete="off"
          disabled={disabled}
          value={tag}
          onChange={(e) => onChange({ name, tag: normalizeTag(e.target.value).toUpperCase() })}
          // Wide enough for the widest tag, five W's, in the field's own size and spacing.
          className={`box-content w-[5.6em] bg-transparent outline-none uppercase tracking-widest ${sizeClasses}`}
        />
      </div>
      {/* Under the fields without moving them: the header's search stays where it is. */}
      {(nameMessage || tagMessage) && (
        <div className="absolute left-0 right-0 top-full mt-1 text-xs text-loss flex flex-wrap gap-x-3">
          {nameMessage && <span>Nom : {nameMessage}</span>}
          {tagMessage && <span>Tag : {tagMessage}</span>}
        </div>
      )}
    </div>
  );
}
