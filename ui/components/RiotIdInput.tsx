import { useRef } from 'react';
import { NAME_FIELD_MAX, TAG_MAX, normalizeTag, splitRiotId, validateRiotId } from '../lib/riotId';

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

export interface RiotIdMessagesProps {
  name: string;
  tag: string;
  className: string;
}

/**
 * The validation line of a Riot ID, or nothing while both parts are fine or empty. Its owner
 * places it: under the fields on the home form, beside them in the header.
 */
export function RiotIdMessages({ name, tag, className }: RiotIdMessagesProps) {
  const { nameError, tagError } = validateRiotId(name, tag);
  // An empty part is invalid but not worth a message.
  const nameMessage = name !== '' ? nameError : null;
  const tagMessage = tag !== '' ? tagError : null;
  if (!nameMessage && !tagMessage) return null;
  return (
    <div className={className} data-testid="riot-id-messages">
      {nameMessage && <span>Nom : {nameMessage}</span>}
      {tagMessage && <span>Tag : {tagMessage}</span>}
    </div>
  );
}

export function RiotIdInput({ name, tag, onChange, disabled = false, size = 'default' }: RiotIdInputProps) {
  const tagRef = useRef<HTMLInputElement>(null);
  const sizeClasses = SIZE_CLASSES[size];

  const onNameChange = (text: string) => {
    const split = splitRiotId(text);
    if (split) {
      // A whole Riot ID typed or pasted into the name: hand the tag to its own field.
      onChange({ name: split.name, tag: normalizeTag(split.tag) });
      // At once, within this input event: the next key, however soon it comes, lands in the tag.
      tagRef.current?.focus();
    } else {
      onChange({ name: text, tag });
    }
  };

  // What the two fields share.
  const field = { type: 'text', spellCheck: false, autoComplete: 'off', disabled } as const;
  return (
    <div className="flex items-stretch gap-0 rounded border border-border focus-within:border-gold-dim overflow-hidden bg-bg">
      <input
        {...field}
        placeholder="Nom"
        maxLength={NAME_FIELD_MAX}
        value={name}
        onChange={(e) => onNameChange(e.target.value)}
        className={`flex-1 min-w-0 bg-transparent outline-none ${sizeClasses}`}
      />
      <span className="flex items-center px-1 text-text-faint select-none">#</span>
      <input
        {...field}
        ref={tagRef}
        placeholder="TAG"
        maxLength={TAG_MAX}
        value={tag}
        onChange={(e) => onChange({ name, tag: normalizeTag(e.target.value).toUpperCase() })}
        // Wide enough for the widest tag, five W's, in the field's own size and spacing.
        className={`box-content w-[5.6em] bg-transparent outline-none uppercase tracking-widest ${sizeClasses}`}
      />
    </div>
  );
}
